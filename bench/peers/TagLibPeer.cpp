// The tag reader users would pick instead: each named file read through a
// FileRef with its audio properties, every common tag and property fetched.
// Prints how many files read.

#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>
#include <taglib/tag.h>

#include <cstdio>

int main(int argc, char** argv)
{
    int read = 0;
    unsigned long sink = 0;
    for (int i = 1; i < argc; ++i) {
        TagLib::FileRef file(argv[i], true, TagLib::AudioProperties::Average);
        if (file.isNull() || !file.tag())
            continue;
        const TagLib::Tag* tag = file.tag();
        sink += tag->title().size() + tag->artist().size() + tag->album().size() + tag->comment().size() +
                tag->genre().size() + tag->year() + tag->track() + file.file()->properties().size();
        if (const TagLib::AudioProperties* audio = file.audioProperties())
            sink += audio->lengthInMilliseconds() + audio->bitrate() + audio->sampleRate() + audio->channels();
        ++read;
    }
    std::printf("%d files read (%lu)\n", read, sink);
    return read == argc - 1 ? 0 : 1;
}
