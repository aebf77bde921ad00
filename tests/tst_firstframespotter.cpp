// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "firstframespotter.h"

#include <QTest>

#include <chrono>

using namespace std::chrono;

// Feeds Wayland protocol log lines to a FirstFrameSpotter and checks how long after the start it
// finds the first frame. A frame is a surface's commit after a buffer was attached to it, and a
// commit before the start does not count. The rows cover two kinds of timestamp, a time of day and
// a count of milliseconds, and the wrap of each. The declaration here lets a time point travel
// through the data table, which stores its cells as QVariant.
Q_DECLARE_METATYPE(system_clock::time_point)

namespace {

// 2026-12-21 09:33:52 UTC.
constexpr system_clock::time_point morning = sys_days{2026y / 12 / 21} + 9h + 33min + 52s;

// A moment whose wall clock, kept to 32 bits of microseconds, reads MICROSECONDS.
system_clock::time_point wallReading(std::int64_t microseconds)
{
    // The added base is a multiple of 2^32, so the low 32 bits are exactly the argument, as long
    // as it lies from 0 to 2^32 - 1.
    return system_clock::time_point(std::chrono::microseconds((std::int64_t{400000} << 32) + microseconds));
}

} // namespace

class FirstFrameSpotterTest : public QObject {
    Q_OBJECT

private slots:
    void firstFrame_data();
    void firstFrame();
};

void FirstFrameSpotterTest::firstFrame_data()
{
    QTest::addColumn<system_clock::time_point>("start");
    QTest::addColumn<QStringList>("lines");
    // The time from the start to the first frame, in microseconds; -1: none in these lines.
    QTest::addColumn<qint64>("frame");

    const QStringList dayClockFrame{"[09:33:52.500000] wl_surface#15.attach(wl_buffer#30, 0, 0)",
                                    "[09:33:52.794667] wl_surface#15.commit()"};
    // Time runs from the start to the commit, not to the attach: 09:33:52.794667 less 09:33:52 is
    // 794667.
    QTest::newRow("time of day") << morning << dayClockFrame << qint64{794667};
    QTest::newRow("time of day, started after it") << morning + 1s << dayClockFrame << qint64{-1};
    // The lines carry no date, so a reading of 00:00:00.250000 has to be taken as the next day's:
    // 500000 up to midnight and 250000 after it make 750000.
    QTest::newRow("time of day, past midnight")
        << system_clock::time_point{sys_days{2026y / 12 / 21} + 23h + 59min + 59s + 500ms}
        << QStringList{"[00:00:00.100000] wl_surface#3.attach(wl_buffer#9, 0, 0)",
                       "[00:00:00.250000] wl_surface#3.commit()"}
        << qint64{750000};
    // Surface 15 commits with nothing attached and surface 16 attaches nil, so neither counts; the
    // frame is surface 15's second commit, at 50000.
    QTest::newRow("time of day, a commit without a buffer, then one with")
        << morning
        << QStringList{"[09:33:52.010000] wl_surface#15.commit()", "[09:33:52.020000] wl_surface#16.attach(nil, 0, 0)",
                       "[09:33:52.030000] wl_surface#16.commit()",
                       "[09:33:52.040000] wl_surface#15.attach(wl_buffer#30, 0, 0)",
                       "[09:33:52.050000] wl_surface#15.commit()"}
        << qint64{50000};
    QTest::newRow("time of day, events to the client are not requests")
        << morning
        << QStringList{"[09:33:52.100000] wl_surface#15.attach(wl_buffer#30, 0, 0)",
                       "[09:33:52.200000]  -> wl_callback#40.done(1)", "[09:33:52.300000] wl_surface#15.commit()"}
        << qint64{300000};
    QTest::newRow("weston's own log line, stamped in milliseconds of local time")
        << morning << QStringList{"[09:33:52.391] weston 16.0.0", "[09:33:52.392] wl_surface#1.commit()"} << qint64{-1};

    const QStringList millisecondFrame{"[4012345.100] wl_surface@7.attach(wl_buffer@12, 0, 0)",
                                       "[4012345.678] wl_surface@7.commit()"};
    // The stamp 4012345.678 is 4012345678 microseconds, 678 after the start.
    QTest::newRow("milliseconds") << wallReading(4012345000) << millisecondFrame << qint64{678};
    QTest::newRow("milliseconds, started after it") << wallReading(4012346000) << millisecondFrame << qint64{-1};
    // The start is 296 microseconds short of 2^32 = 4294967296, and the commit reads 100000 after
    // the wrap, which makes 100296.
    QTest::newRow("milliseconds, padded, after the 32 bits wrapped")
        << wallReading(4294967000)
        << QStringList{"[    100.000] wl_surface#7.attach(wl_buffer#12, 0, 0)", "[    100.000] wl_surface#7.commit()"}
        << qint64{100296};
}

void FirstFrameSpotterTest::firstFrame()
{
    QFETCH(system_clock::time_point, start);
    QFETCH(QStringList, lines);
    QFETCH(qint64, frame);
    // The lines of a row share one spotter, since a commit counts only by the attach seen before
    // it; each row starts with a new one.
    FirstFrameSpotter spotter(start);
    std::optional<microseconds> spotted;
    for (const QString &line : lines) {
        // Stops at the first line that yields a frame, so later lines cannot replace it.
        spotted = spotter.frameAt(line.toStdString());
        if (spotted)
            break;
    }
    // No frame becomes -1, the table's mark for none.
    QCOMPARE(spotted.value_or(microseconds(-1)).count(), frame);
}

QTEST_APPLESS_MAIN(FirstFrameSpotterTest)
#include "tst_firstframespotter.moc"
