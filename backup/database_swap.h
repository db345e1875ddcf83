#pragma once

#include "platform/file_copy.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace repquib {

// One live database file of a swap and a table it must hold.
struct SwapTarget {
    QString target;
    QString knownTable;
};

// The files beside a live database file during a swap: the checked new file waiting to go in,
// the old file kept until the new set opens, and the marker that a swap is under way (beside
// the first file of the swap, naming them all).
QString stagedNameOf(const QString &target);   // ".novo"
QString previousNameOf(const QString &target); // ".anterior"
QString swapMarkerOf(const QString &target);   // ".troca"

// Called before each rename of a swap; false stops the swap there as a crash would. For tests.
using SwapStepHook = std::function<bool(const QString &from, const QString &to)>;

// Writes the marker of a swap, flushed to the disk with its folder.
CopyResult writeSwapMarker(const std::vector<SwapTarget> &targets);
// The files a marker names; nothing when it cannot be read (written only in part).
std::optional<std::vector<SwapTarget>> readSwapMarker(const QString &markerPath);

// True when every file of the swap either waits beside its live file or is already in place.
bool swapCanFinish(const std::vector<SwapTarget> &targets);

// Moves each live file aside and its new file in, skipping what an earlier, interrupted run
// already did. Sets stopped and returns a failure when the hook stopped it.
CopyResult swapInStaged(const std::vector<SwapTarget> &targets, const SwapStepHook &hook, bool &stopped);

// Opens each live file with the engine.
CopyResult checkSwappedFiles(const std::vector<SwapTarget> &targets);

// Puts every old file back in place of the new one and removes the new files waiting.
CopyResult undoSwap(const std::vector<SwapTarget> &targets);

// Ends a swap that holds: removes its marker, then the old files.
CopyResult endSwap(const std::vector<SwapTarget> &targets);

} // namespace repquib
