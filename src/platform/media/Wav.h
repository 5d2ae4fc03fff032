#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace media::wav {

// The 44-byte header of a canonical 16-bit PCM WAV file holding `dataBytes`.
std::string header(int sampleRate, int channels, std::uint32_t dataBytes);

struct DataChunk {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::uint64_t offset = 0; // of the first sample byte
    std::uint64_t size = 0; // in bytes, limited to what the file holds
};
// Walks the RIFF chunks of a PCM WAV file to its format and sample data;
// nullopt when the bytes are not such a file.
std::optional<DataChunk> locateData(const std::string& path);

} // namespace media::wav
