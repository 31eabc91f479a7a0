// The open report frames of the process, in the order they were made. A
// frame enters when it is constructed (before its window exists) and leaves
// when it is destroyed or its creation fails. UI thread only.
#pragma once
#include <vector>

class CReportModelFrame;

void RegisterReportFrame(CReportModelFrame* frame);
void UnregisterReportFrame(CReportModelFrame* frame);
const std::vector<CReportModelFrame*>& GetReportFrames();

// Whether a report window is in the middle of an output: its print or save
// dialog open, a print job or a file being written. The program's close
// waits for it, so that an accepted job is never lost.
bool IsReportOutputBusy();

// Asks every open report frame to close (posted: they go once the message
// loop runs). Bound to the main frame's command 1019.
void CloseAllReportFrames();
