#pragma once

class ExampleWindow;

// Plays the window without a person and prints what happened as counts.
int runSelfTest(ExampleWindow& window);
