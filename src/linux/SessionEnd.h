#pragma once
// The session's end on Linux: SIGTERM (what session managers and systemd send), SIGHUP (the
// terminal gone) and SIGINT (Ctrl+C) end the program as a log-off ends the Windows program.

namespace desktop {

// From now on each of the three sets the terminate flag from the main loop, so the handler in
// progress (and a scan with all its pulses) returns first and no press is left without its release.
// Exit code 0 after TERM and HUP, 130 after INT, as terminals expect.
void WatchSessionEndSignals();

// GLib's shared connection to the session bus (GSettings', GTK's own calls) sends the process
// SIGTERM when the bus goes away, which would end the program without a word. From now on it does
// not: the program goes on, and its clicks say why they cannot go through the desktop's portal.
void KeepRunningWithoutTheSessionBus();

}  // namespace desktop
