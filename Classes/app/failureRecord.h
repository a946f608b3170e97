#pragma once

#include <string>

// The failure log's record of the twelve failure patterns, kept in the store (through
// AppCommon) as one mark per pattern: '0' never reached, '2' reached and not yet opened in
// the log, '1' opened. The game-over screen marks a pattern reached, the log and its detail
// mark it opened, the stage select shows its badge while something is unopened.
class failureRecord {
public:
    static constexpr char kNotReached = '0';
    static constexpr char kOpened = '1';
    static constexpr char kReached = '2';

    // How many patterns have been reached, opened or not.
    static int reachedCount();
    // Whether some reached pattern has not been opened yet.
    static bool hasUnopened();
    // Pattern n's mark becomes "1"; a pattern beyond the record's end is left alone.
    static void markOpened(int patternNo);
    // Pattern n (1 to 12) reached: the record is written only when that changes it.
    static void markReached(int patternNo);
    // The record after pattern `patternNo` has been reached: a record shorter than twelve
    // is first padded with "0", and the pattern's "0" becomes "2"; "1" and "2" stay.
    // Anything but patterns 1 to 12 leaves the record as it is.
    static std::string reachedRecord(const std::string& record, int patternNo);
};
