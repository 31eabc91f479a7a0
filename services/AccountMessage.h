// ShowAccountMessage: how the account code shows a text before and after the
// event log exists. With the log ready, type 0 asks a Yes/No question in the
// log and any other type shows the text as an error entry; before that the
// installed message-box handler shows it (the window layer installs one; until
// then the text goes to the standard error stream and a question is answered
// No, the safe answer).
#pragma once
#include <functional>

#include "core/Str.h"

inline constexpr int kIdOk = 1;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
inline constexpr int kAccountWarningStyle = 0x30;

int ShowAccountMessage(const CStr& text, int type);
// The handler for messages shown while the event log is not ready: (text,
// message-box style bits) -> the box's result.
void SetAccountMessageBoxHandler(std::function<int(const CStr& text, int type)> handler);
bool HasAccountMessageBoxHandler();
