#pragma once
// The batch rip's progress, posted with wxEVT_RIP_PROGRESS as the event's
// client data; one record owned by the ripper, never deleted by a receiver.

struct RipProgressCounts
{
    // Checked tracks read so far, the one being read included.
    int rippingNumber = 0;
    // Checked tracks written.
    int encodedCount = 0;
    // Checked tracks to rip.
    int total = 0;
};
