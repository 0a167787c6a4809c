// The output of the servers and programs the tests run, shown when a test fails: each one is
// registered while it runs, and after a failed test the part each wrote during that test is
// printed with its name.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace ServerOutput {

// Registers Source under Name; Read returns everything it wrote so far.
void Add(const void* Source, const QString& Name, std::function<QByteArray()> Read);
void Remove(const void* Source);
// Installs the test listener that prints the output of failed tests (the test main calls it).
void PrintForFailedTests();

} // namespace ServerOutput
