# The native logic tier again, built with AddressSanitizer and UndefinedBehaviorSanitizer (the
# sanitize preset): any report ends the test that caused it, which then fails.
# shellcheck shell=bash
sanitize_tier() {
  lower_priority
  build_preset sanitize
  run_ctest sanitize
}
