#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace marquetrix {

class Catalogue;

/// The steps of a deletion, in the order they run.
enum class DeletionStep { WriteTemp, Begin, DeletePosition, ShiftPositions, KeepOriginal, ReplaceFile, Commit };

/// What a deletion may call out to while it runs.
struct DeletionHooks {
    /// Runs between removing the picture's row and renumbering the later rows (the window repaints there).
    std::function<void()> betweenStatements;
    /// Runs right before each step; a test throws from it to make that step fail.
    std::function<void(DeletionStep)> beforeStep;
};

/// Removes picture n of category group from its file and from the catalogue, keeping the two in agreement: on any
/// failure both stay as they were. The new file is written to tempPath and flushed, the two catalogue statements run
/// in one transaction, the new file replaces the category file atomically, then the transaction is committed; if
/// the commit fails the original file is put back. n must be at least 1. Throws the failing step's error.
void DeletePicture(Catalogue& catalogue, const std::string& file, std::int32_t group, std::int32_t n,
                   const std::string& tempPath, const DeletionHooks& hooks = {});

} // namespace marquetrix
