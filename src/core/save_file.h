#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/player_data.h"

namespace game {

/// Display name of our script library as written into every save; 70 bytes, so a save written
/// by this game is exactly kSaveFileBytes long.
inline constexpr std::string_view kSaveLibraryName =
    "HoopHop.Scripts, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
/// Size in bytes of a save written with kSaveLibraryName.
inline constexpr std::size_t kSaveFileBytes = 152;
/// Longest library name the reader accepts, in bytes. Real display names are well under this.
inline constexpr std::size_t kMaxSaveLibraryNameBytes = 1024;
/// Largest input the reader looks at, in bytes; anything longer is refused before parsing.
inline constexpr std::size_t kMaxSaveFileBytes = 4096;

/// What ReadSaveFile found.
struct SaveFileRead {
    /// True when the bytes are exactly one well-formed PlayerData stream.
    bool ok = false;
    /// The stored values, exactly as stored (no range checks); meaningful only when ok.
    PlayerData data;
    /// The library display name the file was written with; meaningful only when ok.
    std::string libraryName;
    /// When not ok: which field was wrong and why, e.g. "member name 2: expected \"coin\"".
    std::string error;
    /// When not ok: byte offset of the offending field.
    std::size_t errorOffset = 0;
};

/// The bytes of a save holding `data`, naming `libraryName` as the record's library. The reader
/// takes back only names of 1 to kMaxSaveLibraryNameBytes bytes.
std::vector<std::uint8_t> WriteSaveFile(const PlayerData& data,
                                        std::string_view libraryName = kSaveLibraryName);
/// The same bytes, into `out` (cleared first), reusing its storage.
void WriteSaveFileInto(std::vector<std::uint8_t>& out, const PlayerData& data,
                       std::string_view libraryName = kSaveLibraryName);

/// Parses a save strictly: every record type, id, name, type code, the boolean byte and the end
/// record must be as WriteSaveFile writes them, with nothing after the end. Only the library
/// name may differ (any 1 to kMaxSaveLibraryNameBytes bytes). Never throws; malformed input of
/// any kind comes back as !ok with the reason.
SaveFileRead ReadSaveFile(std::span<const std::uint8_t> bytes);

}  // namespace game
