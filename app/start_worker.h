#pragma once

class IThreadFn;
class MainWindow;

// Starts a worker on the GUI thread, after the caller has disabled the menus: `function` is
// a new thread-function object with its first reference, which this takes over. Nobody
// keeps a handle on the thread or waits for it; the object, held by the thread alone once
// this returns, is freed on the thread after its run. The thread runs at idle-time priority
// when "Use idle time priority" is checked at this moment.
//
// When no thread can be started the menus are enabled again before the IException goes on
// to the window exception reporter.
void startWorker(MainWindow& window, IThreadFn* function);
