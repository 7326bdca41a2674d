// Posting to the user-interface thread from other threads, and from the user-interface thread
// itself: every message runs there, once, in the order each thread posted it, never inside Post.
#include <QCoreApplication>
#include <QtTest>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "grlib/ui/GrUiPoster.h"

// Each test builds its own GrUiPoster on the thread running the tests and posts lambdas that write
// to the test's locals by reference. Other threads are joined before results are checked, and
// queued messages get their turn when the test lets the event loop run, through QTRY_COMPARE or
// processEvents. QTEST_MAIN supplies the application object that this loop needs.
class GrUiPosterQtTest : public QObject {
    Q_OBJECT
private slots:
    void PostsFromOtherThreadsRunOnTheUiThreadInOrder();
    void PostOnTheUiThreadIsQueued();
    void MessagesLeftWhenThePosterGoesAreDropped();
};

void GrUiPosterQtTest::PostsFromOtherThreadsRunOnTheUiThreadInOrder()
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    GrUiPoster poster;
    const std::thread::id uiThread = std::this_thread::get_id();
    std::map<int, std::vector<int>> received;  // only touched on the user-interface thread
    int offThread = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&poster, &received, &offThread, uiThread, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // t and i are copied because both loops may have moved on by the time the message
                // runs.
                poster.Post([&received, &offThread, uiThread, t, i] {
                    if (std::this_thread::get_id() != uiThread)
                        ++offThread;
                    received[t].push_back(i);
                });
            }
        });
    }
    // Once all are joined nobody posts any more, so the wait below faces a fixed 4 * 500 = 2000
    // messages.
    for (std::thread& thread : threads)
        thread.join();
    QTRY_COMPARE(poster.PendingCount(), std::size_t(0));
    QCOMPARE(offThread, 0);
    for (int t = 0; t < kThreads; ++t) {
        // QCOMPARE leaves the test on a mismatch, so the indexing below stays in range.
        QCOMPARE(received[t].size(), std::size_t(kPerThread));
        for (int i = 0; i < kPerThread; ++i)
            QCOMPARE(received[t][static_cast<std::size_t>(i)], i);
    }
}

void GrUiPosterQtTest::PostOnTheUiThreadIsQueued()
{
    GrUiPoster poster;
    QStringList order;
    poster.Post([&order, &poster] {
        order << QStringLiteral("first");
        poster.Post([&order] { order << QStringLiteral("posted by first"); });
        order << QStringLiteral("first ends");
    });
    order << QStringLiteral("after Post");
    // No event loop has run since the Post, so an entry from the message here would mean a direct
    // call.
    QCOMPARE(order, QStringList{QStringLiteral("after Post")});
    QTRY_COMPARE(order.size(), 4);
    QCOMPARE(order, (QStringList{QStringLiteral("after Post"), QStringLiteral("first"), QStringLiteral("first ends"),
                                 QStringLiteral("posted by first")}));
}

void GrUiPosterQtTest::MessagesLeftWhenThePosterGoesAreDropped()
{
    int runs = 0;
    {
        GrUiPoster poster;
        // Joining inside the block puts the message in before the poster is destroyed.
        std::thread([&poster, &runs] { poster.Post([&runs] { ++runs; }); }).join();
    }
    // Gives a message that outlived the poster its chance to show up in runs.
    QCoreApplication::processEvents();
    QCOMPARE(runs, 0);
}

QTEST_MAIN(GrUiPosterQtTest)
#include "GrUiPosterQtTest.moc"
