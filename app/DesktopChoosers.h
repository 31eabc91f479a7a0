// The answers a person gives at the desktop on the first start: where the
// settings file and with it the documents folder are to be (a file that does not exist yet is
// created empty, so a new installation starts without a prepared file).
#pragma once

void InstallDesktopChoosers();
