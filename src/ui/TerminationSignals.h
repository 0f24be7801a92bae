// SIGTERM, SIGINT and SIGHUP would end the window where it stands, unsaved work and layout
// with it. Caught, each becomes a Qt signal on the event loop instead, so that the window
// can end as it does when the desktop session ends.
#pragma once

#include <QObject>
#include <array>
#include <optional>

#include "platform/SignalHandlerScope.h"

class QSocketNotifier;

namespace tarsel::ui {

class TerminationSignals : public QObject {
    Q_OBJECT

public:
    // Catches the signals that are not ignored (a window started under nohup keeps
    // ignoring SIGHUP). One instance at a time.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Once one has been received, nothing more is: the next ends the program at once, in
    // case the orderly end hangs. Arm catches them again when the program goes on instead.
    void Arm();

signals:
    void received(int signal);

private:
    void Deliver();
    void Disarm();
    bool Armed() const { return caught_.front().has_value(); }

    std::array<int, 2> pipe_{-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    std::array<std::optional<SignalHandlerScope>, 3> caught_;  // armed while they are there
};

}  // namespace tarsel::ui
