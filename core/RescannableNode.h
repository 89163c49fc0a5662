#pragma once
// A node whose content is read from a source that changes under it (a media
// server): beside its ZoltNode base, it reads that content again when asked.
// The tree asks on F5 (always), the node controller when the node is chosen
// again (only when the source says it changed).

class RescannableNode
{
public:
    virtual ~RescannableNode() = default;

    // Reads the content again, adding what came since: always, or only when
    // the source says it changed. False when the node has no source to ask.
    virtual bool ScanAgain(bool always) = 0;
};
