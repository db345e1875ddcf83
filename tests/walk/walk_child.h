#pragma once

namespace repquib::testing::walk {

// What the walk hands the process that runs one of its steps (WalkChild.RunsOneStep): the folder
// of the walk's computers, the step's line, the walk's clock, the model before the step (a file),
// where to write the model after it, and the page write of the engine at which the process is
// killed (0: none).
inline constexpr char kChildRoot[] = "REPQUIB_WALK_CHILD_ROOT";
inline constexpr char kChildStep[] = "REPQUIB_WALK_CHILD_STEP";
inline constexpr char kChildNow[] = "REPQUIB_WALK_CHILD_NOW";
inline constexpr char kChildModel[] = "REPQUIB_WALK_CHILD_MODEL";
inline constexpr char kChildOut[] = "REPQUIB_WALK_CHILD_OUT";
inline constexpr char kChildKillAt[] = "REPQUIB_WALK_CHILD_KILL_AT";

} // namespace repquib::testing::walk
