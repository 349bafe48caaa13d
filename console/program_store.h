// The stored program, its files and the timer programs.
//
// A program file ("\basic\NAME.COB") holds one line per non-empty program line from 1
// up: the number with its leading blank, a blank, the line's text, CR LF. Loading runs
// each line as a console command, so numbered lines are stored and other statements
// run at once; nothing is cleared first.
#pragma once

#include <string>
#include <string_view>

namespace vor {

struct Host;

// Stores text as program line n (0..800) and raises LastProgramLine; false when n is
// outside the table (a failure of the statement).
bool StoreProgramLine(Host& host, int n, const std::string& text, bool fromCaller);
void StartProgramRun(Host& host);

// "NAME" -> "NAME.COB"; a name already ending in ".COB" (with case) is kept.
std::string ProgramFileName(const std::string& name);

// SAVE: writes the program into "\basic\", which becomes the current folder. False when
// the file cannot be written, with the cause in why when given.
bool SaveProgramFile(Host& host, const std::string& name, std::string* why = nullptr);
// The bytes SAVE writes for the current program.
std::string ProgramFileText(const Host& host);

// LOAD: reads "\basic\" + name and runs it through LoadProgramText. False when the file
// cannot be read or loads nest too deep, with the cause in why when given.
bool LoadProgramFile(Host& host, const std::string& name, std::string* why = nullptr);
// Runs the lines of a program file's bytes on "PROMPT$" and sets LastProgramLine one
// past the last numbered line. False when program files load each other too deep.
bool LoadProgramText(Host& host, std::string_view bytes);

// INCERTTIMER / LOADTIMER: puts a program file into the first free timer slot (the
// spare slot 80 when 0..79 are taken). False when the file cannot be read, with the
// cause in why when given.
bool LoadTimerProgram(Host& host, const std::string& rest, std::string* why = nullptr);

// PROGRAMTOSOURCE: appends a listing of the program to the source editor's text.
void ProgramToSource(Host& host);
// The program onto the console screen, each number run straight into its line.
void ListProgramToScreen(Host& host);

}  // namespace vor
