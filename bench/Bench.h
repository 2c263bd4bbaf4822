#pragma once
// The benchmark areas register themselves; main() runs the one named on the command line.

#include <QStringList>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

using BenchFunction = std::function<int(const QStringList& Args)>;

struct BenchRegistration {
    BenchRegistration(const char* Area, const char* Description, BenchFunction Run);
};

// Prints one figure as "name: value".
void PrintFigure(const char* Name, double Value, int Decimals = 2);
void PrintFigureText(const char* Name, const std::string& Value);

// Wall-clock milliseconds of one call of f.
template <typename F>
double MeasureMs(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The median of several runs of f, in milliseconds.
double MedianMs(int Runs, const std::function<void()>& f);
