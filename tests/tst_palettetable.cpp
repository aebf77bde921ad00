// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "palettecolours.h"
#include "palettetable.h"

#include <QTest>

// Checks that PaletteLookup() splits a palette colour into its channels and finds nothing for
// other values, and that paletteTable keeps its rows in order. One test sends the entries of
// paletteColours through the lookup, one compares chosen rows with literal values, and one tries
// near misses. Colours are packed as red + 256 * green + 65536 * blue, so 0x8080FF is red 255,
// green 128, blue 128.
class PaletteTableTest : public QObject {
    Q_OBJECT

private slots:
    void everyRowIsFoundWithItsChannels_data();
    void everyRowIsFoundWithItsChannels();
    void tellingValues_data();
    void tellingValues();
    void valuesNotInTheTable_data();
    void valuesNotInTheTable();
};

void PaletteTableTest::everyRowIsFoundWithItsChannels_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("row");

    for (std::size_t i = 0; i < paletteColours.size(); ++i) {
        const auto [red, green, blue] = paletteColours[i];
        // Rows are counted from 1 in names and data, so the tests subtract 1 to index the table.
        QTest::addRow("row %zu", i + 1) << red << green << blue << static_cast<int>(i + 1);
    }
}

void PaletteTableTest::everyRowIsFoundWithItsChannels()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(int, row);
    const auto found = PaletteLookup(red + 256 * green + 65536 * blue);
    QVERIFY(found);
    QCOMPARE(found->red, red);
    QCOMPARE(found->green, green);
    QCOMPARE(found->blue, blue);
    QCOMPARE(paletteTable[static_cast<std::size_t>(row - 1)].colour, red + 256 * green + 65536 * blue);
}

// These literals do not come from paletteColours, so a wrong entry there, which the test above
// would carry along, fails here.
void PaletteTableTest::tellingValues_data()
{
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("channel"); // the value of each of red, green and blue, or -1 for other rows
    QTest::addColumn<int>("row");

    QTest::newRow("row 1 is 0x8080FF") << 8421631 << -1 << 1;
    QTest::newRow("black is row 6") << 0 << 0 << 6;
    QTest::newRow("orange is row 10") << 33023 << -1 << 10;
    QTest::newRow("pure blue is row 28") << 16711680 << -1 << 28;
    QTest::newRow("0xC0C0C0 is row 36") << 12632256 << 192 << 36;
    QTest::newRow("white is row 47") << 16777215 << 255 << 47;
    QTest::newRow("0xEFEFEF starts the ramp") << 15724527 << 239 << 48;
    QTest::newRow("0x2F2F2F is row 60") << 3092271 << 47 << 60;
    QTest::newRow("0x0F0F0F ends the ramp") << 986895 << 15 << 62;
}

void PaletteTableTest::tellingValues()
{
    QFETCH(int, colour);
    QFETCH(int, channel);
    QFETCH(int, row);
    QCOMPARE(paletteTable[static_cast<std::size_t>(row - 1)].colour, colour);
    const auto found = PaletteLookup(colour);
    QVERIFY(found);
    // -1 marks a colour whose channels differ; only the greys, with three equal channels, are
    // compared.
    if (channel >= 0) {
        QCOMPARE(found->red, channel);
        QCOMPARE(found->green, channel);
        QCOMPARE(found->blue, channel);
    }
}

// The lookup must match exactly, not take the nearest colour. 16777216 would pass for black and -1
// for white if the value were cut to 24 bits first.
void PaletteTableTest::valuesNotInTheTable_data()
{
    QTest::addColumn<int>("colour");
    QTest::newRow("1: red 1 beside black") << 1;
    QTest::newRow("one below row 1") << 8421630;
    QTest::newRow("one above row 1") << 8421632;
    QTest::newRow("one below white") << 16777214;
    QTest::newRow("240 grey, off the ramp") << 15790320;
    QTest::newRow("16 grey, off the ramp") << 1052688;
    QTest::newRow("beyond 24 bits") << 16777216;
    QTest::newRow("negative") << -1;
}

void PaletteTableTest::valuesNotInTheTable()
{
    QFETCH(int, colour);
    QVERIFY(!PaletteLookup(colour));
}

QTEST_APPLESS_MAIN(PaletteTableTest)
#include "tst_palettetable.moc"
