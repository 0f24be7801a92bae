/*
 * Adapts the calculator's Platform interface to Qt. Locale characters, date order and date and
 * time formats come from QLocale::system(). Tones go to PlayTone, or to a plain wait when no sound
 * device is there. Stop checks read the shared StopSignal. Message, input and choice requests are
 * posted by AskWindow to the dialog host's thread. The calling thread then waits for the answer,
 * checking for a stop every 20 ms.
 */
#include "ui/QtPlatform.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "ui/QtText.h"
#include "ui/Sound.h"

namespace tarsel::ui {
namespace {

using namespace std::chrono;

// A separator longer than one character is not used, and the LocaleCharacters default stays.
std::optional<char16_t> SingleCharacter(const QString& text) {
    if (text.size() != 1) return std::nullopt;
    return text.front().unicode();
}

QDate DateOf(const LocalTime& time) {
    return QDate(time.year, time.month, time.day);
}

}  // namespace

LocaleCharacters SystemLocaleCharacters() {
    const QLocale locale = QLocale::system();
    LocaleCharacters characters;
    if (const auto point = SingleCharacter(locale.decimalPoint())) characters.decimalPoint = *point;
    if (const auto group = SingleCharacter(locale.groupSeparator()))
        characters.thousandsSeparator = *group;
    // Derived from the decimal point, so it is set only after that point is settled.
    characters.listSeparator = ListSeparatorFor(characters.decimalPoint);
    return characters;
}

QtPlatform::QtPlatform(StopSignal& stops) : Platform(stops.Pending()), stops_(stops) {}

// Without a sound device the note is waited out in silence, so a program's timing stays.
bool QtPlatform::Tone(double frequency, milliseconds duration) {
    if (!IsAudibleFrequency(frequency)) return true;  // refused, as a speaker refuses it
    const auto played = PlayTone(frequency, duration, [this] { return IsStopPending(); });
    // An empty result from PlayTone means no tone was played, so the note's length is waited out
    // instead.
    return played ? *played : Sleep(duration);
}

// A stop belongs to the job it was asked for, so polling does not take it back.
bool QtPlatform::IsAbortRequested() {
    return stops_.Requested();
}

bool QtPlatform::IsStopPending() {
    return stops_.Requested();
}

LocaleCharacters QtPlatform::GetLocaleCharacters() {
    return SystemLocaleCharacters();
}

DateOrder QtPlatform::GetDateOrder() {
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    const qsizetype day = format.indexOf(u'd'), month = format.indexOf(u'M');
    // The day comes first only when 'd' appears before 'M'. "dd/MM/yyyy" gives DayFirst, "M/d/yy"
    // gives MonthFirst, and a format with no 'd' gives MonthFirst.
    return day >= 0 && (month < 0 || day < month) ? DateOrder::DayFirst : DateOrder::MonthFirst;
}

std::optional<Text> QtPlatform::FormatLongDate(const LocalTime& time) {
    if (!IsValidLocalTime(time)) return std::nullopt;
    return ToText(QLocale::system().toString(DateOf(time), QLocale::LongFormat));
}

std::optional<Text> QtPlatform::FormatTime(const LocalTime& time) {
    if (!IsValidLocalTime(time)) return std::nullopt;
    // The long format has the seconds; the calculator's times have no time zone.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // Strips the time-zone field with the spaces around it, so "HH:mm:ss t" becomes "HH:mm:ss".
    format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b\\s*")));
    return ToText(
        QLocale::system().toString(QTime(time.hour, time.minute, time.second), format.trimmed()));
}

// The Exchange is shared, so it stays alive for whichever side finishes last. The ask function
// runs on the host's thread through a queued call. The caller must be on another thread, because
// while it waits here the queued call on its own thread could not run until a stop ends the wait.
// The host pointer is checked again inside, in case the host went away before the call ran.
template <class R>
std::optional<R> QtPlatform::AskWindow(std::function<std::optional<R>(ProgramDialogHost&)> ask) {
    struct Exchange {
        std::mutex mutex;
        std::condition_variable answered;
        bool done = false;
        bool abandoned = false;
        std::optional<R> answer;
    };
    const auto exchange = std::make_shared<Exchange>();
    QPointer<ProgramDialogHost> host = host_;
    if (!host) return std::nullopt;
    QMetaObject::invokeMethod(
        host.data(),
        [exchange, host, ask] {
            {
                const std::lock_guard lock(exchange->mutex);
                // A request abandoned before it started opens no dialog.
                if (exchange->abandoned) return;
            }
            std::optional<R> answer = host ? ask(*host) : std::nullopt;
            const std::lock_guard lock(exchange->mutex);
            exchange->answer = std::move(answer);
            exchange->done = true;
            exchange->answered.notify_one();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(exchange->mutex);
    // The loop covers spurious wake-ups. It also means a stop is noticed within about 20 ms even
    // with no answer. Abandoning leaves a dialog already on screen open, and its answer lands in
    // the still-shared Exchange.
    while (!exchange->done) {
        if (stops_.Requested()) {
            exchange->abandoned = true;
            return std::nullopt;
        }
        exchange->answered.wait_for(lock, milliseconds(20));
    }
    return std::move(exchange->answer);
}

void QtPlatform::MessageBox(const Text& text) {
    // With no host the message is dropped, while Input and Choose fall back to the base Platform.
    if (!host_) return;
    AskWindow<bool>([message = ToQString(text)](ProgramDialogHost& host) -> std::optional<bool> {
        host.ShowMessage(message);
        return true;
    });
}

std::optional<Text> QtPlatform::Input(const Text& prompt, const Text& defaultText, int caret) {
    if (!host_) return Platform::Input(prompt, defaultText, caret);
    const auto answer = AskWindow<QString>(
        [prompt = ToQString(prompt), text = ToQString(defaultText),
         caret](ProgramDialogHost& host) { return host.AskInput(prompt, text, caret); });
    if (!answer) return std::nullopt;
    return ToText(*answer);
}

std::optional<int> QtPlatform::Choose(const Text& prompt, const std::vector<Text>& items,
                                      int preselected) {
    if (!host_) return Platform::Choose(prompt, items, preselected);
    QStringList texts;
    for (const Text& item : items) texts.push_back(ToQString(item));
    return AskWindow<int>(
        [prompt = ToQString(prompt), texts, preselected](ProgramDialogHost& host) {
            return host.AskChoice(prompt, texts, preselected);
        });
}

void QtPlatform::RequestClose() {
    if (onClose_) onClose_();
}

}  // namespace tarsel::ui
