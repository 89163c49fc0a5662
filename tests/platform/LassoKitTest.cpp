// The recognition kit's reading of answers: records whole or none, nested
// discs and tracks, registration; and the requests it builds.
#include "platform/LassoKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using lasso::Bytes;

// A record is a tag byte, the payload's size in four bytes, highest first, and the payload. A
// payload of 300 bytes (0x12C) gets the size bytes 0, 0, 1, 44.
Bytes Field(char tag, const Bytes& payload)
{
    Bytes out = {static_cast<uint8_t>(tag), 0, 0, 0, 0};
    const size_t size = payload.size();
    for (int i = 0; i < 4; ++i)
        out[1 + i] = static_cast<uint8_t>(size >> (24 - 8 * i));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// No terminating zero is added, so an empty string makes a bare header of five bytes.
Bytes Text(char tag, const std::string& text)
{
    return Field(tag, Bytes(text.begin(), text.end()));
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The first disc has two tracks, the second one. The empty performer between Ann and Bob must
// survive as an entry of its own.
Bytes Album()
{
    const Bytes one = Join({Text('t', "One"), Text('p', "Ann"), Text('p', ""), Text('p', "Bob"), Text('q', "Cy")});
    const Bytes two = Text('t', "Two");
    const Bytes disc = Join({Field('T', one), Field('T', two)});
    return Field(65, Join({Text('i', "id"), Text('t', "Blue"), Text('y', "1999-05-01"),
                           Field('x', {0, 0, 0, 7}), Field('D', disc), Field('D', Field('T', two))}));
}

Bytes Registration()
{
    return Field(71, Field('d', Bytes(16, 0xab)));
}

TEST(LassoKit, ReadsAlbumsWithTheirDiscsAndTracks)
{
    // The middle record has no payload and still counts as an answer. Answers are numbered from 1,
    // so 0 and 4 lie just outside the three.
    const Bytes answer = Join({Album(), Text(69, ""), Registration()});
    lasso::Session session;
    ASSERT_EQ(session.ParseAnswers(answer.data(), answer.size()), 3);
    EXPECT_EQ(session.GetAnswerKind(1), 65);
    EXPECT_EQ(session.GetAnswerKind(2), 69);
    EXPECT_EQ(session.GetAnswerKind(3), 71);
    EXPECT_EQ(session.GetAnswerKind(0), -1);
    EXPECT_EQ(session.GetAnswerKind(4), -1);

    lasso::AlbumAnswer album;
    ASSERT_TRUE(session.GetAlbumAnswer(1, album));
    EXPECT_EQ(album.title, "Blue");
    EXPECT_EQ(album.releaseDate, "1999-05-01");
    EXPECT_EQ(album.number, 7);
    ASSERT_EQ(album.discs.size(), 2u);
    ASSERT_EQ(album.discs[0].tracks.size(), 2u);
    EXPECT_EQ(album.discs[0].tracks[0].performers, (std::vector<std::string>{"Ann", "", "Bob"}));
    EXPECT_EQ(album.discs[0].tracks[1].title, "Two");
    lasso::TrackAnswer track;
    EXPECT_FALSE(session.GetTrackAnswer(1, track));

    EXPECT_TRUE(session.ApplyRegistration());
    EXPECT_EQ(session.GetDeviceId()[15], 0xab);
}

TEST(LassoKit, ACutOrOverlongAnswerHasNoRecords)
{
    const Bytes answer = Join({Album(), Registration()});
    const size_t boundary = Album().size();
    lasso::Session session;
    // A cut inside the second record must discard the whole first one as well.
    for (size_t size = 1; size < answer.size(); ++size) {
        if (size == boundary)
            continue;  // a whole first record
        EXPECT_EQ(session.ParseAnswers(answer.data(), size), 0) << size;
    }
    // A nested track longer than its disc.
    Bytes broken = Album();
    const Bytes disc = Field('D', Field('T', Text('t', "Two")));
    const auto at = std::search(broken.begin(), broken.end(), disc.begin(), disc.end());
    ASSERT_NE(at, broken.end());
    // The search can only match the second disc, as the first is longer. Its header fills bytes 0
    // to 4 and the track's 5 to 9, so this is the low byte of the track's size: it goes from 8 to
    // 9 with 8 bytes left in the disc.
    at[5 + 4] += 1;  // the track's length, inside the disc
    EXPECT_EQ(session.ParseAnswers(broken.data(), broken.size()), 0);
    EXPECT_EQ(session.GetAnswerKind(1), -1);
}

TEST(LassoKit, RequestsCarryTheSessionAndEnd)
{
    lasso::Session session;
    uint8_t device[16] = {1};
    char maker[16] = "Maker";
    // The text is hexadecimal, 80 digits for 40 bytes: 79 are too few, and "zz" fails although the
    // length is right.
    EXPECT_FALSE(session.Open(std::string(79, 'a'), device, maker));
    EXPECT_FALSE(session.Open(std::string(78, 'a') + "zz", device, maker));
    ASSERT_TRUE(session.Open(std::string(80, 'A'), device, maker));
    // The leading 'R' has no size, and an empty record with tag 0 ends the request. The maker goes
    // out at its full 16 bytes, zero padding included.
    const Bytes request = session.BuildRegistrationRequest();
    const Bytes expected = Join({Bytes{'R'}, Field('c', Bytes(40, 0xaa)), Field('d', Bytes(device, device + 16)),
                                 Field('m', Bytes(maker, maker + 16)), Field(0, {})});
    EXPECT_EQ(request, expected);

    EXPECT_FALSE(session.SetAnswerFields(lasso::Switches::Album, Bytes(28, 1)));
    EXPECT_EQ(session.GetAnswerFields(lasso::Switches::Album).size(), 29u);
}

} // namespace
