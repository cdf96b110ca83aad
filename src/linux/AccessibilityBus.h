#pragma once
// Where the accessibility bridge may look for the accessibility bus without starting anything.

namespace desktop {

// Run before GTK starts. GTK's accessibility bridge finds the accessibility bus through
// AT_SPI_BUS_ADDRESS, the X root window's AT_SPI_BUS or the session bus; with none of them at hand,
// D-Bus autolaunches a session bus, and the accessibility daemons on it, that outlive the program.
// Then no assistive technology could reach the program anyway, and the bridge is left out.
void LeaveOutTheBridgeWithoutABus();

}  // namespace desktop
