#pragma once

#include "Generator.h"

// The generators, one function each giving its declaration; Generator.cpp puts them in order.
namespace generate {

GeneratorDeclaration solidGenerator();
GeneratorDeclaration gradientGenerator();
GeneratorDeclaration rainbowGenerator();
GeneratorDeclaration cycleGenerator();
GeneratorDeclaration chaseGenerator();
GeneratorDeclaration cometGenerator();
GeneratorDeclaration scannerGenerator();
GeneratorDeclaration breatheGenerator();
GeneratorDeclaration blinkGenerator();
GeneratorDeclaration alternateGenerator();
GeneratorDeclaration twinkleGenerator();
GeneratorDeclaration fireGenerator();

// Shared by the patterns: the number of LEDs in the range, and each slot's times.
unsigned ledCount(const Settings& settings);
void allTimes(Canvas& canvas, int hold, int fade);

} // namespace generate
