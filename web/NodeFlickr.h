#pragma once
// A Flickr account: its photos and videos, photosets as albums. Kind bit 0x80
// besides the web bit; not ready until signed in.

#include "web/NodeOauth.h"

class NodeFlickr : public NodeOauth
{
public:
    NodeFlickr();
};
