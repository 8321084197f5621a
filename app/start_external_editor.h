#pragma once

// Starts the command interpreter on the user's script dlc_cmd.cmd in the current directory,
// in an invisible session of its own titled "Test Program", and does not wait for it. The
// script starts the word processor and takes the text up from the clipboard or from
// "__tmp2__". True when the session could not be started.
bool startExternalEditor();
