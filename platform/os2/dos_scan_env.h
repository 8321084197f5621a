#pragma once

#include <cstdint>

// The control program's look-up of an environment variable of the process.
//
// When `name` is set (to any value, also an empty one), *value points to its text and the
// result is 0; the text stays valid until the environment is changed. Otherwise the
// result is kEnvironmentVariableNotFound and *value is left as it was.
std::uint32_t DosScanEnv(const char* name, const char** value);

constexpr std::uint32_t kEnvironmentVariableNotFound = 203;
