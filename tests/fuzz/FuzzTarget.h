#pragma once
// The entry point every harness defines: libFuzzer calls it with generated inputs, and the
// regression runner with each file of the harness's corpus.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
