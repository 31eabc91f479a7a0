// faultgrab's run: waits for zadoravo's crash signal and writes the dump.
// Command line: <documents root>/vqx-faultgrab  <section name>  <crash event>  <dump event>
// (the two events are descriptors inherited from zadoravo, in decimal).
#pragma once

namespace NFaultgrab {

// Exit codes: 0 a record was found and the dump attempted (the dump event is
// set), 1 bad arguments or descriptors, -1 no section or no crash record (the
// normal end of zadoravo), -2 the section not mapped, -3 the wait failed.
int Run(int argc, char** argv);

}  // namespace NFaultgrab
