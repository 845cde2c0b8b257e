// The statuses levelmap ends with, for every run.
#pragma once

constexpr int exitSuccess = 0;
// A level file, the font or the output failed (said on standard error).
constexpr int exitFailure = 1;
// A usage error, or a run refused before it touched anything.
constexpr int exitUsage = 2;

// --diff's own words for the same numbers: the levels differ; a folder or a level file could not
// be read.
constexpr int exitDifferent = exitFailure;
constexpr int exitTrouble = exitUsage;
