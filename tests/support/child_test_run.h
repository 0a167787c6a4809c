// Runs the current test again in a fresh copy of its test binary, for that one test, and takes
// the child's outcome as its own: for tests of what the program does as another user or under
// another language, which cannot change in a running process.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Starts the child with Environment, through Launcher when given (a program and its first
// arguments, such as xvfb-run; the binary and its arguments follow them), and records its outcome
// on the current test: passed, skipped (with the child's output) or failed (with its output). Who
// says how the child runs, for the messages ("as nobody").
void RunCurrentTestInChild(const QProcessEnvironment& Environment, const QStringList& Launcher, const QString& Who);
