#pragma once

#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <type_traits>

namespace zarbin::test {

// How long a test waits for a window, a dialog or a condition before it fails: far beyond what a
// loaded machine needs, well below the ctest timeout.
inline constexpr std::chrono::milliseconds WaitDeadline{10000};

// Processes events until `condition` holds. When the deadline passes first, the test fails with a
// message naming `what`. Returns whether the condition held.
bool waitUntil(const std::function<bool()>& condition, const QString& what,
               std::chrono::milliseconds deadline = WaitDeadline);

namespace detail {
void whenModalOpens(const QString& what, std::function<bool(QWidget*)> matches,
                    std::function<void(QWidget*)> step, std::chrono::milliseconds deadline);
}

// Runs `step` on the modal dialog of type D as soon as the code under test has opened it and waits
// in its event loop; `step` takes a D& or a D*. When no such dialog is open before the deadline,
// the test fails and the modal widget open at that moment is closed, so that the test goes on.
// A step still waiting when its test ends fails that test.
template <class D, class Step>
void whenModalOpens(Step step, std::chrono::milliseconds deadline = WaitDeadline) {
    detail::whenModalOpens(
        QString::fromLatin1(D::staticMetaObject.className()),
        [](QWidget* w) { return qobject_cast<D*>(w) != nullptr; },
        [step = std::move(step)](QWidget* w) mutable {
            D* dialog = qobject_cast<D*>(w);
            if constexpr (std::is_invocable_v<Step&, D*>)
                step(dialog);
            else
                step(*dialog);
        },
        deadline);
}

// Fails the test that ends with a step of whenModalOpens still waiting. Call after InitGoogleTest.
void installModalStepChecks();

} // namespace zarbin::test
