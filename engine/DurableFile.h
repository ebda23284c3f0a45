#pragma once
// Files outside the key-value store that must survive a kill or a power cut.
//
// Write puts the new content in a temporary file beside the target, syncs it,
// renames it over the target and syncs the folder, so after a cut the file
// holds either its old content or the new one, whole. Append syncs the line it
// adds. Read takes only a regular file of bounded size, opened without waiting
// (a FIFO or a device in its place is refused, never read), and tells a file
// that is not there from one that cannot be read. KeepAside moves a damaged
// file out of the way, under a name of its own, before anything replaces it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DurableFile {
public:
    struct ReadResult {
        std::optional<std::string> text;   // the whole content when it read
        bool missing = false;              // no file (or folder) at the path
        std::string error;                 // why it did not read (empty when it did or is missing)
    };

    // Empty on success, else why it failed (the old file is then untouched).
    // `privateFile` makes it readable by the owner only.
    static std::string Write(const std::string& path, std::string_view content, bool privateFile = false);
    // Appends `line` (a newline is added) and syncs it; creates the file when needed.
    static std::string AppendLine(const std::string& path, std::string_view line);
    // Creates the folder and any missing parent, syncing each folder that gained an entry.
    static std::string CreateFolders(const std::string& path);
    static ReadResult Read(const std::string& path, size_t maxBytes);
    // Renames the file to <path>.damaged-N (the first free N) and syncs the
    // folder; the new path, or empty when it could not be moved.
    static std::string KeepAside(const std::string& path);
    // Whether a file can be written in the folder now (one is made and removed).
    static std::string CheckWritable(const std::string& folder);
};

} // namespace engine
