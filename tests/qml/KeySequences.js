// Key sequences the interface tests replay. Not a .pragma library: each test file gets its own
// copy, and the TestCase is passed in, since a script cannot reach its methods otherwise.

// A key held down as X11 repeats it on a busy machine: the press, the repeat delay, then each
// repeat as a release and a press that the toolkit does not flag as a repeat.
function holdKey(testCase, key, repeats) {
    testCase.keyPress(key)
    testCase.wait(500)
    for (var i = 0; i < repeats; ++i) {
        testCase.keyRelease(key)
        testCase.keyPress(key)
    }
    testCase.keyRelease(key)
}
