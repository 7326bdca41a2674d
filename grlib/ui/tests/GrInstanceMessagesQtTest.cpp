// The first instance's window reads hand-overs as they arrive: senders that send nothing, or half a
// message, hold up no other sender, on a clock that does not move unless the test moves it.
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "grlib/ui/GrInstanceMessages.h"
#include "platform/Clock.h"
#include "platform/SingleInstance.h"

namespace {

using platform::SingleInstance;

class ManualClock : public platform::Clock {
public:
    uint64_t TickMs() override { return now; }
    void SleepMs(uint32_t delayMs) override { now += delayMs; }
    uint64_t now = 1000;
};

int Connect(const SingleInstance& instance)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, instance.SocketPath().c_str(), sizeof address.sun_path - 1);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

// True when the first instance has closed `socket` (end of file), false while it keeps it open.
bool ClosedByPeer(int socket)
{
    char byte;
    return ::recv(socket, &byte, 1, MSG_DONTWAIT) == 0;
}

}  // namespace

class GrInstanceMessagesQtTest : public QObject {
    Q_OBJECT
private slots:
    void idleSendersHoldUpNoOtherAndAreDroppedOnlyWhenTheirTimeHasPassed()
    {
        QTemporaryDir folder;
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ManualClock clock;
        SingleInstance first("messages", folder.path().toStdString(), clock);
        QCOMPARE(first.Acquire(), SingleInstance::Role::First);
        std::vector<std::string> arrived;
        GrInstanceMessages messages(first, [&](const std::string& message) { arrived.push_back(message); });

        std::vector<int> idle;
        for (int i = 0; i < 20; ++i) {
            idle.push_back(Connect(first));
            QVERIFY(idle.back() >= 0);
        }
        const int halfway = Connect(first);
        QCOMPARE(::send(halfway, "[open(", 6, MSG_NOSIGNAL), ssize_t(6));
        // The clock stands still: no idle sender's time runs out, yet a sender that finishes is
        // served at once, while the event loop runs.
        SingleInstance second("messages", folder.path().toStdString());
        auto handed = std::async(std::launch::async, [&] { return second.Send("[go]"); });
        QTRY_COMPARE_WITH_TIMEOUT(arrived.size(), size_t(1), 60000);
        QCOMPARE(arrived[0], std::string("[go]"));
        QCOMPARE(handed.get(), SingleInstance::Handed::Taken);
        for (const int socket : idle)
            QVERIFY(!ClosedByPeer(socket));
        QVERIFY(!ClosedByPeer(halfway));

        // Once their time has passed, the next event drops them, and the half message with them.
        clock.now += SingleInstance::kMessageTimeoutMs + 1;
        SingleInstance third("messages", folder.path().toStdString());
        auto late = std::async(std::launch::async, [&] { return third.Send("[late]"); });
        QTRY_COMPARE_WITH_TIMEOUT(arrived.size(), size_t(2), 60000);
        QCOMPARE(late.get(), SingleInstance::Handed::Taken);
        QTRY_VERIFY_WITH_TIMEOUT(ClosedByPeer(halfway), 60000);
        for (const int socket : idle) {
            QVERIFY(ClosedByPeer(socket));
            ::close(socket);
        }
        ::close(halfway);
        QCOMPARE(arrived[1], std::string("[late]"));
    }
};

QTEST_MAIN(GrInstanceMessagesQtTest)
#include "GrInstanceMessagesQtTest.moc"
