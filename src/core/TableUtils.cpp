/*
 * Holds the step runners' non-template logging, so their header needs no log include.
 */
#include "core/TableUtils.h"

#include "engine/Log.h"

namespace core::table::detail {

void logRepeatedContinuation(const char* runner, std::size_t index) {
  engine::logError(runner, ": the continuation of step ", index, " was called again; ignored");
}

}  // namespace core::table::detail
