#include "startup/Units.h"

namespace startup {

void UnitTable::Initialize() {
  while (begun_ < count_) {
    const Unit& unit = units_[begun_++];
    if (unit.initialize) unit.initialize();
  }
}

void UnitTable::Finalize() noexcept {
  while (begun_ > 0) {
    const Unit& unit = units_[--begun_];
    try {
      if (unit.finalize) unit.finalize();
    } catch (...) {
      // A finalisation that fails leaves the others to run.
    }
  }
}

}  // namespace startup
