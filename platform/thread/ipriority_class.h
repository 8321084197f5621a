#pragma once

// Scheduling classes a thread can be put into. idleTime runs the thread only while the
// processor has nothing else to do (Linux SCHED_IDLE); regular is the normal time-sharing
// class (SCHED_OTHER).
enum class IPriorityClass { regular, idleTime };
