// Exchange-file mailboxes: the QBasic bridge's files and the external runner's folder.
#pragma once

#include <string>

namespace vor {

struct Host;

// Takes a command file whole (its lines joined with no separator) and runs it on
// channel when it is longer than one character; the file is then marked as taken by
// rewriting it as a blank line. False when the file could not be read.
bool RunCommandFile(Host& host, const std::string& channel, const std::string& path,
                    std::string& taken, std::string& reply);
// Writes text, CR and CR LF; an empty text writes nothing.
void WriteTextFile(Host& host, const std::string& path, const std::string& text);

void QbasicFeedTick(Host& host);
void ExchangeFolderStep(Host& host);

}  // namespace vor
