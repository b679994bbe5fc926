/*
 * Lets GUI tests wait without blocking the code under test. waitUntil runs short event loops until
 * a condition holds. whenModalOpens registers a ModalStep polled by its own timer until the active
 * modal widget matches; the step runs on it then. Waiting steps sit in one shared list; retire
 * takes a step out and schedules its timer for deletion. A test listener fails and retires any
 * step still waiting when its test ends. A step must be registered before the call that opens the
 * dialog, because that call blocks in the dialog's loop.
 */
#include "support/UiWait.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace zarbin::test {

bool waitUntil(const std::function<bool()>& condition, const QString& what,
               std::chrono::milliseconds deadline) {
    const QDeadlineTimer timer(deadline);
    while (!condition()) {
        if (timer.hasExpired()) {
            ADD_FAILURE() << "waited " << deadline.count() << " ms for " << what.toStdString();
            return false;
        }
        // Timers due meanwhile run too, unlike with a bare processEvents().
        QEventLoop loop;
        // Each round lasts 5 ms, so the condition is checked about every 5 ms until the deadline.
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

namespace {

constexpr int PollInterval = 10; // ms

// `wait` keeps the whole span for the failure message, while `deadline` counts it down.
struct ModalStep {
    QString what;
    std::function<bool(QWidget*)> matches;
    std::function<void(QWidget*)> run;
    std::chrono::milliseconds wait;
    QDeadlineTimer deadline;
    QTimer* timer = nullptr;
};

// A function-local static, so the list exists before the first step is added.
std::vector<std::shared_ptr<ModalStep>>& waitingSteps() {
    static std::vector<std::shared_ptr<ModalStep>> steps;
    return steps;
}

// Stops polling; the timer goes once control is back in an event loop, as this may be its own slot.
void retire(const std::shared_ptr<ModalStep>& step) {
    step->timer->stop();
    step->timer->deleteLater();
    auto& steps = waitingSteps();
    steps.erase(std::remove(steps.begin(), steps.end(), step), steps.end());
}

void closeModal(QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

void poll(const std::shared_ptr<ModalStep>& step) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && step->matches(modal)) {
        // Retired before running, so that a step which opens further dialogs is not polled again
        // from their nested event loops.
        retire(step);
        step->run(modal);
        return;
    }
    if (!step->deadline.hasExpired()) return;
    retire(step);
    ADD_FAILURE() << "no " << step->what.toStdString() << " was open within " << step->wait.count() << " ms"
                  << (modal ? std::string(", closing the ") + modal->metaObject()->className() : "");
    // Closing the widget lets the code under test return from its exec, so the test goes on.
    if (modal) closeModal(modal);
}

class ModalStepChecks : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        // Iterates over a copy, because retire erases steps from the shared list.
        const auto left = waitingSteps();
        for (const auto& step : left) {
            ADD_FAILURE() << "the test ended before " << step->what.toStdString() << " was opened";
            retire(step);
        }
    }
};

} // namespace

namespace detail {

void whenModalOpens(const QString& what, std::function<bool(QWidget*)> matches,
                    std::function<void(QWidget*)> run, std::chrono::milliseconds deadline) {
    auto step = std::make_shared<ModalStep>();
    step->what = what;
    step->matches = std::move(matches);
    step->run = std::move(run);
    step->wait = deadline;
    step->deadline = QDeadlineTimer(deadline);
    step->timer = new QTimer;
    step->timer->setInterval(PollInterval);
    // The lambda holds its own shared_ptr, so the step outlives its removal from the list until
    // the timer is deleted.
    QObject::connect(step->timer, &QTimer::timeout, [step] { poll(step); });
    waitingSteps().push_back(step);
    step->timer->start();
}

} // namespace detail

void installModalStepChecks() {
    // Appended after the result printer, so the printer hears of the test's end after this check.
    ::testing::UnitTest::GetInstance()->listeners().Append(new ModalStepChecks);
}

} // namespace zarbin::test
