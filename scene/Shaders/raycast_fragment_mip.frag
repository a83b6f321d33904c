#version 120

// Shows the largest voxel value between the entry point (the colour of the
// box's front face) and the exit point stored for this pixel, coloured by the
// transfer function, with the depth where the ray met it.

uniform sampler3D dataVolume;
uniform sampler2D backFace;
uniform sampler1D transferFunction;
uniform float stepSize;
uniform vec3 volumeSize;
uniform vec3 volumeTextureFraction;

varying vec4 clipPosition;

const int MaxSamples = 4096;

float WindowDepth(vec3 normalisedPosition)
{
    vec4 clip = gl_ModelViewProjectionMatrix * vec4(normalisedPosition * volumeSize, 1.0);
    return gl_DepthRange.diff * 0.5 * (clip.z / clip.w) + 0.5 * (gl_DepthRange.near + gl_DepthRange.far);
}

void main()
{
    vec3 entry = gl_Color.rgb;
    vec3 exit = texture2D(backFace, clipPosition.xy / clipPosition.w * 0.5 + 0.5).rgb;
    // A section plane or mesh in front of the box ends the ray before it
    // starts.
    if (WindowDepth(exit) < gl_FragCoord.z)
        discard;
    float rayLength = length((exit - entry) * volumeSize);
    if (rayLength <= 0.0 || stepSize <= 0.0)
        discard;
    vec3 advance = (exit - entry) * (stepSize / rayLength);
    int samples = int(rayLength / stepSize) + 1;

    vec3 position = entry;
    float largest = -1.0;
    vec3 largestPosition = entry;
    for (int i = 0; i < MaxSamples; ++i)
    {
        if (i >= samples)
            break;
        float value = texture3D(dataVolume, position * volumeTextureFraction).r;
        if (value > largest)
        {
            largest = value;
            largestPosition = position;
        }
        position += advance;
    }
    vec4 colour = texture1D(transferFunction, (largest * 255.0 + 0.5) / 256.0);
    if (colour.a <= 0.0)
        discard;
    gl_FragColor = colour;
    gl_FragDepth = WindowDepth(largestPosition);
}
