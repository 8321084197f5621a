#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The one GUI thread of the layer and the way other threads reach it.
//
// ensureGuiApplication brings up the window system (a QApplication, unless one exists,
// as in tests) on the calling thread, which becomes the GUI thread.
//
// callOnGuiThread runs `call` on the GUI thread: at once when called there; from any
// other thread as a queued event that the GUI thread carries out in its event loop or in
// a modal loop, while the caller waits. Whatever `call` throws is rethrown to the caller.
void ensureGuiApplication();
bool isGuiThread();
void callOnGuiThread(const std::function<void()>& call);

// Queues `call` for the GUI thread's event loop and returns at once (any thread).
void postToGuiThread(std::function<void()> call);

// A call started on the GUI thread as callOnGuiThread does, that the caller waits for
// later, so that it can go on with its own work meanwhile: wait() waits and rethrows what
// the call threw; the destructor waits as well and drops it, since the call may use what
// the caller holds. On the GUI thread the call is carried out at once.
class GuiCall {
  public:
    explicit GuiCall(std::function<void()> call);
    ~GuiCall();
    GuiCall(const GuiCall&) = delete;
    GuiCall& operator=(const GuiCall&) = delete;

    void wait();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// The result-returning form.
template <typename Result, typename Call>
Result onGuiThread(Call call) {
    std::optional<Result> result;
    callOnGuiThread([&] { result.emplace(call()); });
    return std::move(*result);
}

// Calls from other threads that wait for the GUI thread now. For tests: blocks the
// calling thread until at least `count` calls wait.
std::size_t pendingGuiCalls();
void waitForPendingGuiCalls(std::size_t count);
