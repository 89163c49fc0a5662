/*
 * Wraps a libswresample context that turns decoded frames into interleaved 16-bit samples. Init
 * must succeed before Convert or Flush, which return false without a context; Flush goes last, to
 * fetch the delayed samples.
 */
#include "cd/SampleConverter.h"

extern "C" {
#include <libswresample/swresample.h>
}

SampleConverter::~SampleConverter()
{
    swr_free(&m_context);
}

bool SampleConverter::Init(const AVChannelLayout& inputLayout, AVSampleFormat inputFormat, int inputRate,
                           int outputChannels, int outputRate)
{
    swr_free(&m_context);
    AVChannelLayout input;
    // A layout without a channel order gets the default one for its channel count, and two
    // channels are assumed when the count is missing.
    if (inputLayout.order == AV_CHANNEL_ORDER_UNSPEC || inputLayout.nb_channels <= 0)
        av_channel_layout_default(&input, inputLayout.nb_channels > 0 ? inputLayout.nb_channels : 2);
    else if (av_channel_layout_copy(&input, &inputLayout) < 0)
        return false;
    AVChannelLayout output;
    av_channel_layout_default(&output, outputChannels);
    const int failed = swr_alloc_set_opts2(&m_context, &output, AV_SAMPLE_FMT_S16, outputRate, &input, inputFormat,
                                           inputRate, 0, nullptr);
    av_channel_layout_uninit(&input);
    av_channel_layout_uninit(&output);
    if (failed < 0 || swr_init(m_context) < 0) {
        swr_free(&m_context);
        return false;
    }
    m_inputRate = inputRate;
    m_outputRate = outputRate;
    m_outputChannels = outputChannels;
    return true;
}

bool SampleConverter::Convert(const uint8_t* const* input, int frames, std::vector<uint8_t>& output)
{
    if (!m_context)
        return false;
    const int64_t delay = swr_get_delay(m_context, m_inputRate);
    // Room for delayed and new frames, rounded up: from 48000 to 44100 Hz, 20 delayed and 480 new
    // frames give 459.375, so 460.
    const int capacity = static_cast<int>(av_rescale_rnd(delay + frames, m_outputRate, m_inputRate, AV_ROUND_UP));
    const size_t frameBytes = static_cast<size_t>(m_outputChannels) * 2;
    const size_t start = output.size();
    output.resize(start + static_cast<size_t>(capacity) * frameBytes);
    // Taken after the resize, which may move the data.
    uint8_t* target = output.data() + start;
    const int converted = swr_convert(m_context, &target, capacity, const_cast<const uint8_t**>(input), frames);
    if (converted < 0) {
        output.resize(start);
        return false;
    }
    output.resize(start + static_cast<size_t>(converted) * frameBytes);
    return true;
}

bool SampleConverter::Flush(std::vector<uint8_t>& output)
{
    // Null input tells swr_convert to drain what it holds.
    return Convert(nullptr, 0, output);
}
