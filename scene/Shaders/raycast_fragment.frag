#version 120

// Marches from the entry point (the colour of the box's front face) to the
// exit point stored for this pixel, compositing the transfer function's
// colours front to back, and writes the depth where the ray first meets
// something visible.

uniform sampler3D dataVolume;
uniform sampler2D backFace;
uniform sampler1D transferFunction;
uniform float stepSize;
uniform float transparency;
uniform vec3 volumeSize;
uniform vec3 volumeTextureFraction;

varying vec4 clipPosition;

const int MaxSamples = 4096;

float WindowDepth(vec3 normalisedPosition)
{
    vec4 clip = gl_ModelViewProjectionMatrix * vec4(normalisedPosition * volumeSize, 1.0);
    return gl_DepthRange.diff * 0.5 * (clip.z / clip.w) + 0.5 * (gl_DepthRange.near + gl_DepthRange.far);
}

// The table entry of a voxel byte, read at its texel's centre.
vec4 TransferColour(float value)
{
    return texture1D(transferFunction, (value * 255.0 + 0.5) / 256.0);
}

void main()
{
    vec3 entry = gl_Color.rgb;
    vec3 exit = texture2D(backFace, clipPosition.xy / clipPosition.w * 0.5 + 0.5).rgb;
    // A section plane or mesh in front of the box ends the ray before it
    // starts.
    if (WindowDepth(exit) < gl_FragCoord.z)
        discard;
    vec3 ray = (exit - entry) * volumeSize;
    float rayLength = length(ray);
    if (rayLength <= 0.0 || stepSize <= 0.0)
        discard;
    vec3 advance = (exit - entry) * (stepSize / rayLength);
    int samples = int(rayLength / stepSize) + 1;
    // A fully opaque entry lets `transparency` of the light through per voxel
    // of the space, whatever the step.
    float voxelOpacity = 1.0 - clamp(transparency, 0.0, 1.0);

    vec3 position = entry;
    vec4 colour = vec4(0.0);
    float depth = 1.0;
    for (int i = 0; i < MaxSamples; ++i)
    {
        if (i >= samples || colour.a >= 0.99)
            break;
        vec4 entryColour = TransferColour(texture3D(dataVolume, position * volumeTextureFraction).r);
        if (entryColour.a > 0.0)
        {
            float alpha = 1.0 - pow(1.0 - entryColour.a * voxelOpacity, stepSize);
            if (colour.a == 0.0)
                depth = WindowDepth(position);
            colour.rgb += (1.0 - colour.a) * alpha * entryColour.rgb;
            colour.a += (1.0 - colour.a) * alpha;
        }
        position += advance;
    }
    if (colour.a <= 0.0)
        discard;
    gl_FragColor = vec4(colour.rgb / colour.a, colour.a);
    gl_FragDepth = depth;
}
