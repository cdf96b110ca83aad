#pragma once
// The unit table: initialisation routines run in table order at start-up, finalisations in reverse
// at the halt, for as many units as began their initialisation.

#include <cstddef>

namespace startup {

struct Unit {
  const char* name;
  void (*initialize)();  // may be null
  void (*finalize)();    // may be null
};

class UnitTable {
 public:
  UnitTable(const Unit* units, std::size_t count) : units_(units), count_(count) {}

  // Throws what an initialisation throws; the units begun so far stay recorded for Finalize.
  void Initialize();
  void Finalize() noexcept;

 private:
  const Unit* units_;
  std::size_t count_;
  std::size_t begun_ = 0;
};

}  // namespace startup
