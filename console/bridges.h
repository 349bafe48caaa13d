// Exchange-file mailboxes: the QBasic bridge's files and the external runner's folder.
#pragma once

#include <string>

namespace vor {

struct Host;

// Takes a command file whole (its lines joined with no separator) and runs it on
// channel when it is longer than one character. The file is taken before it runs and
// left as a blank line, so a command written meanwhile waits for the next take and a
// nested tick never runs the same file twice. A file that users other than its owner
// may write, or that lies in such a folder, is not a regular file (a link, a FIFO) or is
// larger than the command file limit, is not run: the console message says why.
// False when the file could not be read or taken.
bool RunCommandFile(Host& host, const std::string& channel, const std::string& path,
                    std::string& taken, std::string& reply);
// Writes text, CR and CR LF; an empty text writes nothing.
void WriteTextFile(Host& host, const std::string& path, const std::string& text);

// The bridge timer's tick (240 ms): acts only while the ramdisk switch is on.
void QbasicFeedTick(Host& host);
// The heartbeat's look at the external runner's command file: nothing while the watched
// folder is unchanged (one stat a tick when it cannot be watched).
void ExchangeFolderStep(Host& host);
// Starts watching the exchange folder; the descriptor to wait on, or -1.
int StartExchangeWatch(Host& host);
// Start-up's reset of the bridge files: the command file blank, and the greeting with
// the time in the reply file.
void ResetQbasicBridgeFiles(Host& host);

}  // namespace vor
