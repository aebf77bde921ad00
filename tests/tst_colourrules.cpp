// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "colourrules.h"

#include <QTest>

// Checks the colour functions against values written out by hand and against Qt's own number
// formatting. A channel goes in as an int, is cast to ChannelValue and comes back as decimal text,
// as two hex digits or as part of a whole colour. The data tables pin chosen cases, and the loops
// then cover every channel value and the way back from a colour to its channels. The tests share
// no state, so they can run in any order.
class ColourRulesTest : public QObject {
    Q_OBJECT

private slots:
    void channelTexts_data();
    void channelTexts();
    void everyChannelHasTwoUpperCaseDigits();
    void colourValueAndCode_data();
    void colourValueAndCode();
    void channelsOfIsTheInverseOfColourValue();
};

void ColourRulesTest::channelTexts_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("hex");

    // The decimal text has one space in front however many digits follow, so 9 gives " 9" and 255
    // gives " 255". The hex text is padded with a zero instead.
    QTest::newRow("0") << 0 << " 0"
                       << "00";
    QTest::newRow("9") << 9 << " 9"
                       << "09";
    QTest::newRow("10, first letter") << 10 << " 10"
                                      << "0A";
    QTest::newRow("15, end of the table") << 15 << " 15"
                                          << "0F";
    QTest::newRow("16, general conversion") << 16 << " 16"
                                            << "10";
    QTest::newRow("128") << 128 << " 128"
                         << "80";
    QTest::newRow("171, upper case") << 171 << " 171"
                                     << "AB";
    QTest::newRow("255") << 255 << " 255"
                         << "FF";
}

void ColourRulesTest::channelTexts()
{
    QFETCH(int, channel);
    QFETCH(QString, decimal);
    QFETCH(QString, hex);
    QCOMPARE(QString::fromStdString(DecimalText(static_cast<ChannelValue>(channel))), decimal);
    QCOMPARE(QString::fromStdString(HexPair(static_cast<ChannelValue>(channel))), hex);
}

void ColourRulesTest::everyChannelHasTwoUpperCaseDigits()
{
    // An int counter can pass 255 and end the loop, which an 8-bit one could not.
    for (int channel = 0; channel <= 255; ++channel) {
        const QString pair = QString::fromStdString(HexPair(static_cast<ChannelValue>(channel)));
        // Qt pads to two digits in base 16 but writes small letters, hence toUpper(): 10 becomes
        // "0a", then "0A".
        QCOMPARE(pair, QStringLiteral("%1").arg(channel, 2, 16, QLatin1Char('0')).toUpper());
    }
}

void ColourRulesTest::colourValueAndCode_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("colour");
    QTest::addColumn<QString>("code");

    QTest::newRow("black") << 0 << 0 << 0 << 0 << "000000";
    QTest::newRow("white") << 255 << 255 << 255 << 16777215 << "FFFFFF";
    QTest::newRow("pure red, lowest byte") << 255 << 0 << 0 << 255 << "FF0000";
    QTest::newRow("pure green") << 0 << 255 << 0 << 65280 << "00FF00";
    QTest::newRow("pure blue, highest byte") << 0 << 0 << 255 << 16711680 << "0000FF";
    // The value is 255 + 128 * 256 + 0 * 65536 = 33023, with red in the lowest byte, while the
    // code puts red first.
    QTest::newRow("orange: value and code in opposite orders") << 255 << 128 << 0 << 33023 << "FF8000";
    QTest::newRow("red 1") << 1 << 0 << 0 << 1 << "010000";
}

void ColourRulesTest::colourValueAndCode()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(int, colour);
    QFETCH(QString, code);
    const auto r = static_cast<ChannelValue>(red);
    const auto g = static_cast<ChannelValue>(green);
    const auto b = static_cast<ChannelValue>(blue);
    QCOMPARE(ColourValue(r, g, b), colour);
    QCOMPARE(QString::fromStdString(HtmlCode(HexPair(r), HexPair(g), HexPair(b))), code);
}

void ColourRulesTest::channelsOfIsTheInverseOfColourValue()
{
    // Each channel has middle values of its own, so that two channels swapped on the way back
    // would show: 1, 2 and 3 make 1 + 512 + 196608 = 197121 and must come back in that order.
    for (int red : {0, 1, 127, 255}) {
        for (int green : {0, 2, 128, 255}) {
            for (int blue : {0, 3, 129, 255}) {
                const Channels back = ChannelsOf(ColourValue(
                    static_cast<ChannelValue>(red), static_cast<ChannelValue>(green), static_cast<ChannelValue>(blue)));
                QCOMPARE(back.red, red);
                QCOMPARE(back.green, green);
                QCOMPARE(back.blue, blue);
            }
        }
    }
}

QTEST_APPLESS_MAIN(ColourRulesTest)
#include "tst_colourrules.moc"
