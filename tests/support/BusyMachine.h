#pragma once

#include <QProcess>
#include <QRect>
#include <QString>
#include <QThread>

#include <memory>
#include <vector>

// A busy loop on every processor, each ended by its own process at the end.
class BusyMachine {
public:
    BusyMachine()
    {
        for (int k = 0; k < QThread::idealThreadCount(); ++k) {
            auto loop = std::make_unique<QProcess>();
            loop->start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
            m_loops.push_back(std::move(loop));
        }
    }
    ~BusyMachine()
    {
        for (auto &loop : m_loops) {
            loop->kill();
            loop->waitForFinished();
        }
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_loops;
};

// A rectangle as a failure message shows it.
inline QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
