/*
 * Parses the bytes as answers, queries each record, then applies the registration.
 */
#include "platform/LassoKit.h"

#include "tests/fuzz/FuzzTarget.h"

ZM_FUZZ_TARGET(lasso)
{
    lasso::Session session;
    const int count = session.ParseAnswers(data, size);
    // Records count from 1: a count of 2 queries 1 and 2.
    for (int record = 1; record <= count; ++record) {
        lasso::AlbumAnswer album;
        session.GetAlbumAnswer(record, album);
        lasso::TrackAnswer track;
        session.GetTrackAnswer(record, track);
    }
    session.ApplyRegistration();
}
