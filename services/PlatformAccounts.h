// The platform's accounts as the account code sees them: the user who runs the
// program (from the real user id, never from the environment, which the user
// controls), the account it runs under (the effective user id), the computer's
// name, and local group membership through the system's group database.
#pragma once
#include "core/Str.h"

namespace NAccounts {

// The account of the real user id; empty when the system has no entry for it.
CStr RealUserName();
// The account of the effective user id (the application user when the program
// is installed to run under its own account).
CStr EffectiveUserName();
// The computer's name, at most 30 characters, standing in for the domain of
// local accounts.
CStr ComputerName();
// True when the account belongs to the group: as a member listed in the group
// (names compared without regard to letter case, whole names only) or, for an
// existing account, through its group list (getgrouplist), which includes its
// primary group. A group or account the system does not know gives false.
bool IsLocalGroupMember(const CStr& account, const CStr& group);
// True for an account with user id 0.
bool IsSuperUser(const CStr& account);
// Compares two names character by character after upper-casing each through
// the current locale; texts of different length never match.
bool EqualsIgnoreCase(const CStr& a, const CStr& b);

}  // namespace NAccounts
