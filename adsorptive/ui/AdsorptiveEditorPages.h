// The document containers show an adsorptive property file ("*.ADP") on the
// adsorptive property editor, under the options of the file's instrument
// model. Installed once at start-up, in front of the page providers
// installed before it (records of other kinds go on to them).
#pragma once

void InstallAdsorptiveEditorPages();
